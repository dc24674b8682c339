// The program's dialog templates and strings, ours, compiled in. Texts are
// UTF-8, each with its Japanese form; the code page in force chooses one
// and it is converted to that code page when used.
#include "os2/app/resources.h"
#include "os2/controls/dialog.h"

#include "os2nls.h"

namespace os2 {

namespace {

struct StringEntry {
    ULONG id;
    const char* english;
    const char* japanese;
};

const StringEntry kStrings[] = {
    {kStrFileName, "File Name:", "ファイル名:"},
    {kStrPath, "Path:", "パス:"},
    {kStrDrive, "Drive:", "ドライブ:"},
    {kStrDirectory, "Directory:", "ディレクトリー:"},
    {kStrFiles, "File:", "ファイル:"},
    {kStrFileType, "Type of file:", "ファイルのタイプ:"},
    {kStrAllFiles, "<All Files>", "<すべてのファイル>"},
    {kStrOpen, "Open", "開く"},
    {kStrSaveAs, "Save As", "名前を付けて保存"},
    {kStrOk, "OK", "了解"},
    {kStrCancel, "Cancel", "取消"},
    {kStrHelp, "Help", "ヘルプ"},
    {kStrYes, "~Yes", "はい(~Y)"},
    {kStrNo, "~No", "いいえ(~N)"},
    {kStrRetry, "~Retry", "再試行(~R)"},
    {kStrAbort, "~Abort", "中止(~A)"},
    {kStrIgnore, "~Ignore", "無視(~I)"},
    {kStrEnter, "Enter", "入力"},
};

// One row of the colour dialog: its label, value field and slider.
void colorRow(DialogTemplate& t, ULONG first, const char* name, LONG y, LONG rgb)
{
    DialogItem label{WC_STATIC, first, name, "", SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE, 122, y, 18, 26};
    label.foreground = rgb;
    t.items.push_back(label);
    t.items.push_back({WC_ENTRYFIELD, first + 1, "0", "", ES_MARGIN | ES_READONLY | WS_VISIBLE, 146, y + 4, 36, 18, 3});
    // 275 pixels: a slider of 256 positions, one for each channel value.
    t.items.push_back({WC_SLIDER, first + 2, "", "", WS_TABSTOP | WS_GROUP | WS_VISIBLE, 190, y, 275, 26, 256});
}

DialogTemplate makeColorDialog()
{
    DialogTemplate t;
    t.id = QLM_RES_COLOR_DIALOG;
    t.title = "Colour palette";
    t.titleJa = "カラー・パレット";
    t.cx = 474;
    t.cy = 150;
    t.cancelId = 8514;
    t.items.push_back({WC_STATIC, 8449, "", "", SS_BKGNDRECT | WS_VISIBLE, 10, 48, 106, 94});
    colorRow(t, 8464, "R", 112, 0xFF0000);
    colorRow(t, 8480, "G", 80, 0x00A000);
    colorRow(t, 8496, "B", 48, 0x0000FF);
    t.items.push_back({WC_BUTTON, 8513, "OK", "了解", BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE,
                       10, 8, 96, 30});
    t.items.push_back({WC_BUTTON, 8514, "Cancel", "取消", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 114, 8, 96, 30});
    return t;
}

} // namespace

const DialogTemplate* findDialogTemplate(ULONG id)
{
    static const DialogTemplate color = makeColorDialog();
    return id == QLM_RES_COLOR_DIALOG ? &color : nullptr;
}

bool findStringResource(ULONG id, std::string* out)
{
    for (const StringEntry& e : kStrings) {
        if (e.id == id) {
            *out = templateText(e.english, e.japanese);
            return true;
        }
    }
    return false;
}

std::string resourceString(ULONG id)
{
    std::string s;
    findStringResource(id, &s);
    return s;
}

} // namespace os2
