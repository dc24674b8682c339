// Conf: a table of settings read from texts in the resource syntax.
//
// Lines of a name, a colon and a value; a line whose first non-blank
// character is not a letter is a comment; a value line ending in a backslash
// is joined with the whole next line. Names are matched without regard to
// case (stored lower-cased); values are kept as they stand. A later setting
// of a name replaces the earlier one. There are no defaults: a name no text
// set reads as "".
//
// User-interface thread only; not locked.
#ifndef QLM_TEZ_BASE_CONF_H
#define QLM_TEZ_BASE_CONF_H

#include "tez/base/Str.h"

#include <string>
#include <unordered_map>

class Conf {
public:
    Conf();
    ~Conf();
    Conf(const Conf&) = delete;
    Conf& operator=(const Conf&) = delete;

    // Reads the whole file and parses it: 0 when it cannot be opened (the
    // table is unchanged), else 1. A carriage return before a line feed is
    // dropped, so files with either line end read alike. The flag is taken
    // for the callers that pass one; every file is read the same way.
    int Load(const char* path, int flag = 0);
    // Adds or replaces the settings found in the text (null adds nothing);
    // always 1.
    int Parse(const char* text);

    // A copy of the value of the name; "" when there is none.
    Str Get(const char* name) const;
    // The value of "prefix.name" when set and not empty, else that of name.
    Str Get(const char* prefix, const char* name) const;
    void Put(const char* prefix, const char* name, const char* value);
    void Put(const char* name, const char* value);

private:
    struct Entry;
    static const int kBuckets = 50;
    static const size_t kMostAnswers = 4096;

    const Entry* find(const Str& lowerKey) const;
    const Entry* answer(const char* prefix, const char* name) const;
    void store(Str key, const char* value, int length);

    Entry* buckets[kBuckets];
    // The entry each name, or prefix and name, asked for answered (null for
    // none), by the bytes as asked: the style look-ups of the boxes ask the
    // same few names under the same tags over and over, and lower-casing and
    // hashing each of them again was much of laying out a page. Valid for
    // the table and code page it was found under: every store empties it.
    mutable std::unordered_map<std::string, const Entry*> answers_;
    mutable std::string asked_;
    mutable unsigned long answersCodePage_ = 0;
};

#endif
