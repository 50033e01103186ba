#pragma once
// The drag and drop handling the simple drop views share, watched on the view itself: a drag that
// carries local files is offered the copy action, any other drag none; a drop of files is accepted
// and handed on once, as absolute paths. The view owns it (as its QObject child) and turns the
// handed-on paths into its own signal.
#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace droptargets {

class FileDropReceiver : public QObject {
public:
    using Receive = std::function<void(const QStringList& paths)>;
    using Refuse = std::function<bool()>;

    // Makes view accept drops. refuse, when given, is asked on every drop: while it answers true
    // the drop is ignored (the drag itself is still offered the copy action).
    FileDropReceiver(QWidget* view, Receive receive, Refuse refuse = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Receive m_receive;
    Refuse m_refuse;
};

} // namespace droptargets
