// The message catalogues of the installation tree against the table they
// are made from: every number up to the highest, the English texts in C,
// the Japanese ones in Shift-JIS in Ja_JP, and a marked placeholder where
// the table has no message.
#include "editor_fixture.h"

#include "support/code_page.h"
#include "w2/MsgCatalog.h"

#include <iconv.h>

#include <map>

namespace editortest {
namespace {

struct Row {
    std::string english, japanese;
};

std::map<int, Row> readTable()
{
    std::map<int, Row> rows;
    std::ifstream in(std::string(QLM_TEST_DATA_DIR) + "/../../src/cmd/qm/messages.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        const size_t second = line.find('\t', tab + 1);
        rows[std::stoi(line.substr(0, tab))] = Row{line.substr(tab + 1, second - tab - 1), line.substr(second + 1)};
    }
    return rows;
}

std::string toShiftJis(const std::string& utf8)
{
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<size_t>(-1)) << utf8;
    out.resize(out.size() - outLeft);
    return out;
}

class Catalogues : public EditorRun {
protected:
    void TearDown() override
    {
        unsetenv("QLM_LANG");
        qlm::nlsSetLocale(0, "");
        EditorRun::TearDown();
    }
};

TEST_F(Catalogues, BothLanguagesHoldEveryMessageOfTheTable)
{
    const std::map<int, Row> table = readTable();
    ASSERT_GT(table.size(), 200u);
    const int highest = table.rbegin()->first;
    for (const char* language : {"C", "Ja_JP"}) {
        SCOPED_TRACE(language);
        const bool japanese = std::string(language) == "Ja_JP";
        setenv("QLM_LANG", language, 1);
        qlm::nlsSetLocale(0, "");
        qlm::MsgCatalog* catalog = qlm::catopen("qm.cat", 0);
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(static_cast<int>(catalog->messages.size()), highest);
        for (int n = 1; n <= highest; ++n) {
            auto row = table.find(n);
            // A default with the same conversions, so that the catalogue's
            // text is the one given.
            const std::string expected = row == table.end()
                                             ? "(message " + std::to_string(n) + ": not in use)"
                                             : (japanese ? toShiftJis(row->second.japanese) : row->second.english);
            const std::string fallback = row == table.end() ? "" : row->second.english;
            EXPECT_EQ(qlm::catgets(catalog, 1, n, fallback.c_str()), expected) << n;
        }
        qlm::catclose(catalog);
    }
    // The Japanese language converts pages on input and shows their code
    // letters (its locale configuration).
    const std::string locale = readFile(top.file("QM/Ja_JP.cfg"));
    EXPECT_NE(locale.find("inputCodeConversion: 1"), std::string::npos);
    EXPECT_NE(locale.find("showKanjiCode: true"), std::string::npos);
}

} // namespace
} // namespace editortest
