/* INI access: read one key, write one key, list a file's sections. Section and key names match
 * regardless of letter case; updates keep file order, comments and unknown lines, and are
 * written atomically (temporary file, then rename). */
#ifndef QK_LIBINI_H
#define QK_LIBINI_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kIniString = 0,  /* destination: char buffer (use SearchCfgString, which knows its size) */
    kIniInt = 2,     /* destination: int32 */
    kIniCount = 3,   /* destination: int32, used for counts */
    kIniDouble = 6,  /* destination: double */
};

enum { kIniMaxSections = 10, kIniSectionNameSize = 256 };

/* Reads `key` of `section`. Returns 1 when found; any other value when not, and then the
 * destination keeps its previous content. Type 0 (string) is refused here with -1, because the
 * destination's size is unknown: use SearchCfgString, or from C++ the array overload below. */
int SearchCfg(const char* file, const char* section, const char* key, void* destination,
              int type);

/* Type 0 with the destination's capacity: copies at most capacity - 1 bytes, always
 * NUL-terminated. A value that does not fit is cut at a UTF-8 character boundary and the call
 * returns 2 (found, but cut). */
int SearchCfgString(const char* file, const char* section, const char* key, char* destination,
                    size_t capacity);

/* Sets `key` of `section` to `value`, creating both when missing. The file must exist.
 * Returns 1 on success, 0 on failure. */
int UpdateCfg(const char* file, const char* section, const char* key, const char* value);

/* Copies up to kIniMaxSections section names, in file order, into `names` (each cut to fit
 * kIniSectionNameSize). Returns the number copied; 0 for a missing file. */
int GetAllSetions(const char* file, char names[kIniMaxSections][kIniSectionNameSize]);

#ifdef __cplusplus
}

/* C++: a char array destination carries its own capacity. */
template <size_t N>
inline int SearchCfg(const char* file, const char* section, const char* key, char (&destination)[N],
                     int /*type*/ = kIniString) {
    return SearchCfgString(file, section, key, destination, N);
}
#endif

#endif /* QK_LIBINI_H */
