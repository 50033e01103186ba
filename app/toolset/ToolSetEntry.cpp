// The tools library's one entry (ToolSet.h), found by the shell by name after loading it.
#include "MediaToolSet.h"

extern "C" __attribute__((visibility("default"))) ToolSet* qk_create_tool_set(LaunchShell* shell,
                                                                              QString* error) {
    return shell ? MediaToolSet::create(*shell, error).release() : nullptr;
}
