// The Japanese code sets JIS (ISO-2022-JP escapes), Shift-JIS and EUC-JP:
// classifying bytes, detecting the set of a text and converting whole texts
// between the three.
//
// Kanji follow the standard arithmetic mapping of JIS X 0208; half-width
// katakana (Shift-JIS 0xA1-0xDF) are written as EUC-JP writes them (0x8E
// before the byte) and as JIS writes them (ESC "(I" and the byte less 0x80,
// ESC "(B" after the run), and read back from both. Every other byte is
// copied. Texts are NUL-terminated; nothing past the NUL is read, and a
// sequence cut short by the end of the text ends the conversion there.
#ifndef QLM_CMD_QM_KANJI_H
#define QLM_CMD_QM_KANJI_H

// Code-set numbers.
enum : int {
    kCodesetUnknown = 0,
    kCodesetJis = 1,
    kCodesetSjis = 2,
    kCodesetEuc = 3,
    kCodesetNone = 4,   // outputCodeset: write the text as it is
};

// The classes kanjiClassify gives a position.
enum : int {
    kKanjiEnd = -1,          // the end of the text
    kKanjiUndecided = 0,     // nothing telling here
    kKanjiJis = 1,           // ESC announcing a double-byte set
    kKanjiSjis = 2,          // a Shift-JIS pair (also when valid EUC-JP)
    kKanjiEuc = 3,           // an EUC-JP pair
    kKanjiKana = 4,          // a half-width katakana byte 0xA1-0xDF
    kKanjiJisKana = 5,       // ESC "(I"
    kKanjiEucKana = 6,       // 0x8E before 0xA1-0xDF
    kKanjiJisSingle = 7,     // ESC "(" back to a single-byte set
};

// The flag set of every byte value.
enum : unsigned char {
    kJisAnnounce = 0x01,   // after ESC: a double-byte set follows
    kJisSingle = 0x02,     // after ESC "(": back to a single-byte set
    kJisByte = 0x08,
    kSjisFirst = 0x10,
    kSjisSecond = 0x20,
    kEucFirst = 0x40,
    kEucSecond = 0x80,
};

struct KanjiClasses {
    unsigned char flags[256];
};

// The standard table; a null table stands for it below.
const KanjiClasses& kanjiClasses();

// The class of the bytes at position. Flag bit 0 takes a half-width
// katakana byte first, bit 1 the EUC-JP katakana form first.
int kanjiClassify(const KanjiClasses* classes, const char* position, int flags);
// The class of the first telling position of the text, -1 when none is.
int kanjiDetect(const KanjiClasses* classes, const char* text);

// The text converted from source to target (1 to 3), or null: a source of
// 0 is detected first, and a source that is no code set, or a pair that is
// not two different sets, converts nothing. A new text, freed with delete[].
char* kanjiConvert(const KanjiClasses* classes, const char* text, int target, int source);

// The six directions; each returns a new text, freed with delete[], or null
// for a null text (and Shift-JIS to JIS also for an empty one).
char* convertJisToEuc(const char* text);
char* convertJisToSjis(const char* text);
char* convertEucToSjis(const char* text);
char* convertEucToJis(const char* text);
char* convertSjisToEuc(const char* text);
char* convertSjisToJis(const char* text);

// One JIS X 0208 pair to Shift-JIS and back, in place.
void jisToSjis(unsigned char& first, unsigned char& second);
void sjisToJis(unsigned char& first, unsigned char& second);

#endif
