/* INI access: read one key, write one key, list a file's sections. Section and key names match
 * regardless of (ASCII) letter case; a value is the rest of its line without surrounding blanks,
 * so '=' and ';' inside it are kept; comment lines start with ';' or '#'. UTF-8 files with or
 * without a byte-order mark and with LF or CRLF line ends are read. Updates keep file order,
 * comments and unknown lines byte for byte, and are written atomically (temporary file beside
 * it, flushed, then renamed). Numbers are read in the C locale whatever the process locale. */
#ifndef QK_LIBINI_H
#define QK_LIBINI_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kIniString = 0, /* destination: char buffer (use SearchCfgString, which knows its size) */
    kIniInt = 2,    /* destination: int32 */
    kIniCount = 3,  /* destination: int32, used for counts */
    kIniDouble = 6, /* destination: double */
};

enum { kIniMaxSections = 10, kIniSectionNameSize = 256 };

/* Reads `key` of `section`. Returns 1 when found; otherwise the destination keeps its previous
 * content and the result is 0 (no such file, section or key), -1 (a null argument, an unknown
 * type, or type 0, whose destination size is unknown here: use SearchCfgString, or from C++ the
 * array overload below) or -2 (the value is not a number that fits the type). An integer is
 * the decimal number the value starts with ("12 kbps" reads 12). */
int SearchCfg(const char* file, const char* section, const char* key, void* destination, int type);

/* Type 0 with the destination's capacity: copies the value NUL-terminated. A value that needs
 * more than `capacity` bytes with its terminator is refused, not cut: the call returns -2 and
 * the destination keeps its previous content. Other results as for SearchCfg. */
int SearchCfgString(const char* file, const char* section, const char* key, char* destination,
                    size_t capacity);

/* Sets `key` of `section` to `value` (blanks around it dropped), creating both when missing;
 * an existing key keeps the spelling it has in the file. The file must exist. Returns 1 on
 * success, 0 on failure: also when the value, key or section could not be read back as given
 * (a line break in the value, '=' in a key, ']' in a section name), and then the file is not
 * touched. Not for concurrent writers of one file. */
int UpdateCfg(const char* file, const char* section, const char* key, const char* value);

/* Copies up to kIniMaxSections section names, in file order, into `names`. A name that needs
 * more than kIniSectionNameSize bytes is left out. Returns the number copied; 0 for a missing
 * file. */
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
