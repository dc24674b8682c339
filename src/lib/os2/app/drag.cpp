// Direct manipulation: drag information and string handles, the drag loop,
// and the drops of other programs' files and text.
//
// A drag information is shared by its source and every target that is sent
// it; each user ends its use with DrgFreeDraginfo (the source once, a
// target once per DrgAccessDraginfo), and the memory goes with the last
// one, together with the string handles of its items. DrgDrag holds a use
// of its own while it runs, so no target can free it under the source.
//
// User-interface thread only; the tables below are emptied when the window
// system ends (endDirectManipulation).
#include "os2/app/services.h"
#include "os2/core/core.h"
#include "os2/text/cpconvert.h"

#include "os2drag.h"
#include "os2files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace os2 {

namespace {

static_assert(sizeof(DRAGINFO) % alignof(DRAGITEM) == 0, "the items follow the drag information");

struct DragBlock {
    std::unique_ptr<uint64_t[]> memory;   // the DRAGINFO and its items
    int users = 1;
};

std::unordered_map<PDRAGINFO, DragBlock> g_blocks;
std::unordered_map<HSTR, std::string> g_strings;
HSTR g_nextString = 1;
bool g_dragging = false;

DragBlock* blockOf(PDRAGINFO p)
{
    auto it = g_blocks.find(p);
    return core() && it != g_blocks.end() ? &it->second : nullptr;
}

PDRAGITEM itemsOf(PDRAGINFO p)
{
    return reinterpret_cast<PDRAGITEM>(reinterpret_cast<char*>(p) + sizeof(DRAGINFO));
}

// Splits at the commas outside brackets.
std::vector<std::string> splitTop(const std::string& s)
{
    std::vector<std::string> out;
    int depth = 0;
    std::string cur;
    for (char c : s) {
        if (c == '<' || c == '(')
            ++depth;
        else if ((c == '>' || c == ')') && depth > 0)
            --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.push_back(cur);
    return out;
}

struct Pair {
    std::string mechanism, format;
};

// "<m,f>" is one pair; "(m1,m2)x(f1,f2)" every pair of the two lists.
// Names hold no blanks, so blanks between them are left out.
std::vector<Pair> parseRMF(const std::string& text)
{
    std::string rmf;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            rmf += c;
    }
    std::vector<Pair> pairs;
    for (const std::string& entry : splitTop(rmf)) {
        if (entry.size() >= 2 && entry.front() == '<' && entry.back() == '>') {
            std::vector<std::string> parts = splitTop(entry.substr(1, entry.size() - 2));
            if (parts.size() == 2)
                pairs.push_back({parts[0], parts[1]});
            continue;
        }
        size_t cross = entry.find(")x(");
        if (entry.empty() || entry.front() != '(' || entry.back() != ')' || cross == std::string::npos)
            continue;
        for (const std::string& m : splitTop(entry.substr(1, cross - 1)))
            for (const std::string& f : splitTop(entry.substr(cross + 3, entry.size() - cross - 4)))
                pairs.push_back({m, f});
    }
    return pairs;
}

// The operation the user asks for with the modifier keys held.
USHORT operationOfKeys()
{
    bool ctrl = (WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000) != 0;
    bool shift = (WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000) != 0;
    if (ctrl && shift)
        return DO_LINK;
    if (ctrl)
        return DO_COPY;
    if (shift)
        return DO_MOVE;
    return DO_DEFAULT;
}

// The enabled window under a desktop point that a drop may go to, or 0.
HWND dropWindowAt(POINTL pt)
{
    HWND h = WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE);
    Window* w = findWindow(h);
    if (!w || h == HWND_DESKTOP || !isEnabledDeep(w))
        return 0;
    return h;
}

MRESULT dragOver(HWND target, PDRAGINFO info, POINTL pt)
{
    info->xDrop = pt.x;
    info->yDrop = pt.y;
    info->usOperation = operationOfKeys();
    return WinSendMsg(target, DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(pt.x, pt.y));
}

// The drag loop's view of the pointer: which window it is over and what
// that window answered.
struct DragTrack {
    PDRAGINFO info = nullptr;
    HWND target = 0;
    MRESULT answer = 0;
    HPOINTER canDrop = 0;
    HPOINTER cannotDrop = 0;

    void moveTo(POINTL pt)
    {
        HWND over = dropWindowAt(pt);
        if (over != target && target)
            WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), 0);
        target = over;
        answer = target ? dragOver(target, info, pt) : 0;
        if (!WinIsWindow(0, target))
            target = 0;
        WinSetPointer(HWND_DESKTOP, target && SHORT1FROMMR(answer) == DOR_DROP ? canDrop : cannotDrop);
    }

    HWND drop(POINTL pt)
    {
        if (!target || SHORT1FROMMR(answer) != DOR_DROP) {
            leave();
            return 0;
        }
        info->xDrop = pt.x;
        info->yDrop = pt.y;
        info->usOperation = operationOfKeys();
        HWND to = target;
        target = 0;
        WinSendMsg(to, DM_DROP, MPFROMP(info), 0);
        return to;
    }

    void leave()
    {
        if (target)
            WinSendMsg(target, DM_DRAGLEAVE, MPFROMP(info), 0);
        target = 0;
    }
};

// The button message that ends a drag with this terminating key.
ULONG endingMessage(LONG vkTerminate)
{
    switch (vkTerminate) {
    case VK_BUTTON1: return WM_BUTTON1UP;
    case VK_BUTTON3: return WM_BUTTON3UP;
    default: return WM_BUTTON2UP;   // VK_ENDDRAG and VK_BUTTON2: the drag button
    }
}

HWND runDragLoop(DragTrack& track, LONG vkTerminate)
{
    Core* c = core();
    const ULONG ending = endingMessage(vkTerminate);
    QMSG q;
    for (;;) {
        if (!WinGetMsg(c->hab, &q, 0, 0, 0)) {
            // The program is asked to end: the drag ends, and the request
            // stays for the loop outside.
            track.leave();
            WinPostMsg(0, WM_QUIT, 0, 0);
            return 0;
        }
        if (q.msg >= WM_MOUSEFIRST && q.msg <= WM_ENDDRAG) {
            if (q.msg == ending)
                return track.drop(q.ptl);
            if (q.msg == WM_MOUSEMOVE)
                track.moveTo(q.ptl);
            continue;
        }
        if (q.msg == WM_CHAR) {
            ULONG flags = USHORT1FROMMP(q.mp1);
            if ((flags & KC_VIRTUALKEY) && USHORT2FROMMP(q.mp2) == VK_ESC && !(flags & KC_KEYUP)) {
                track.leave();
                return 0;
            }
            continue;
        }
        WinDispatchMsg(c->hab, &q);
    }
}

// Fills the next item of a drop from another program.
void addDropItem(PDRAGINFO info, ULONG index, const char* type, const char* rmf, const std::string* container,
                 const std::string* source, const std::string* target)
{
    DRAGITEM item{};
    item.ulItemID = index;
    item.hstrType = DrgAddStrHandle(type);
    item.hstrRMF = DrgAddStrHandle(rmf);
    item.hstrContainerName = container ? DrgAddStrHandle(container->c_str()) : 0;
    item.hstrSourceName = source ? DrgAddStrHandle(source->c_str()) : 0;
    item.hstrTargetName = target ? DrgAddStrHandle(target->c_str()) : 0;
    DrgSetDragitem(info, &item, sizeof item, index);
}

struct DroppedFile {
    std::string container;   // the directory in the platform's form, ending in "\"
    std::string name;
};

// A dropped path in the code page; a name the page cannot spell keeps its
// bytes, as every name from the file system does.
bool fileInCodePage(const std::string& utf8, DroppedFile* out)
{
    const std::string path = qlmPathFromDisk(utf8.c_str());
    size_t slash = path.rfind('/');
    out->container = slash == std::string::npos ? std::string() : path.substr(0, slash);
    out->container += '\\';
    out->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !out->name.empty();
}

void deliverExternalDrop(const HostEvent& e)
{
    std::vector<DroppedFile> files;
    for (const std::string& f : e.files) {
        DroppedFile df;
        if (fileInCodePage(f, &df))
            files.push_back(std::move(df));
    }
    std::string text;
    if (!e.text.empty())
        utf8ToCodePage(e.text.data(), e.text.size(), &text, '?');
    ULONG count = static_cast<ULONG>(files.size()) + (text.empty() ? 0 : 1);
    POINTL pt{e.x, e.y};
    HWND target = dropWindowAt(pt);
    if (count == 0 || !target)
        return;
    PDRAGINFO info = DrgAllocDraginfo(count);
    if (!info)
        return;
    ULONG i = 0;
    for (const DroppedFile& f : files) {
        addDropItem(info, i, "Unknown", "<DRM_OS2FILE,DRF_UNKNOWN>", &f.container, &f.name, nullptr);
        ++i;
    }
    if (!text.empty())
        addDropItem(info, i, "Plain Text", "<DRM_TARGETNAME,DRF_TEXT>", nullptr, nullptr, &text);
    DragTrack track;
    track.info = info;
    track.target = target;
    track.answer = dragOver(target, info, pt);
    if (WinIsWindow(0, target))
        track.drop(pt);
    DrgFreeDraginfo(info);
}

} // namespace

void startDirectManipulation()
{
    setExternalDropHandler(deliverExternalDrop);
}

void endDirectManipulation()
{
    g_blocks.clear();
    g_strings.clear();
    g_nextString = 1;
    g_dragging = false;
}

} // namespace os2

using namespace os2;

PDRAGINFO DrgAllocDraginfo(ULONG cditem)
{
    if (!core() || cditem > 0xFFFF)
        return nullptr;
    size_t bytes = sizeof(DRAGINFO) + cditem * sizeof(DRAGITEM);
    DragBlock block;
    block.memory = std::make_unique<uint64_t[]>((bytes + 7) / 8);   // zeroed
    PDRAGINFO info = reinterpret_cast<PDRAGINFO>(block.memory.get());
    info->cbDraginfo = static_cast<ULONG>(bytes);
    info->cbDragitem = sizeof(DRAGITEM);
    info->usOperation = DO_DEFAULT;
    info->cditem = static_cast<USHORT>(cditem);
    g_blocks.emplace(info, std::move(block));
    return info;
}

BOOL DrgAccessDraginfo(PDRAGINFO pdinfo)
{
    DragBlock* b = blockOf(pdinfo);
    if (!b)
        return FALSE;
    ++b->users;
    return TRUE;
}

BOOL DrgFreeDraginfo(PDRAGINFO pdinfo)
{
    DragBlock* b = blockOf(pdinfo);
    if (!b)
        return FALSE;
    if (--b->users > 0)
        return TRUE;
    for (ULONG i = 0; i < pdinfo->cditem; ++i) {
        const DRAGITEM& item = itemsOf(pdinfo)[i];
        for (HSTR h : {item.hstrType, item.hstrRMF, item.hstrContainerName, item.hstrSourceName, item.hstrTargetName})
            g_strings.erase(h);
    }
    g_blocks.erase(pdinfo);
    return TRUE;
}

BOOL DrgSetDragitem(PDRAGINFO pdinfo, PDRAGITEM pditem, ULONG cbBuffer, ULONG iItem)
{
    if (!blockOf(pdinfo) || !pditem || cbBuffer < sizeof(DRAGITEM) || iItem >= pdinfo->cditem)
        return FALSE;
    itemsOf(pdinfo)[iItem] = *pditem;
    return TRUE;
}

BOOL DrgQueryDragitem(PDRAGINFO pdinfo, ULONG cbBuffer, PDRAGITEM pditem, ULONG iItem)
{
    if (!blockOf(pdinfo) || !pditem || cbBuffer < sizeof(DRAGITEM) || iItem >= pdinfo->cditem)
        return FALSE;
    *pditem = itemsOf(pdinfo)[iItem];
    return TRUE;
}

ULONG DrgQueryDragitemCount(PDRAGINFO pdinfo)
{
    return blockOf(pdinfo) ? pdinfo->cditem : 0;
}

PDRAGITEM DrgQueryDragitemPtr(PDRAGINFO pdinfo, ULONG i)
{
    if (!blockOf(pdinfo) || i >= pdinfo->cditem)
        return nullptr;
    return itemsOf(pdinfo) + i;
}

HSTR DrgAddStrHandle(PCSZ psz)
{
    if (!core() || !psz)
        return 0;
    HSTR h = g_nextString++;
    g_strings.emplace(h, psz);
    return h;
}

BOOL DrgDeleteStrHandle(HSTR hstr)
{
    return core() && g_strings.erase(hstr) ? TRUE : FALSE;
}

ULONG DrgQueryStrNameLen(HSTR hstr)
{
    auto it = g_strings.find(hstr);
    return core() && it != g_strings.end() ? static_cast<ULONG>(it->second.size()) : 0;
}

ULONG DrgQueryStrName(HSTR hstr, ULONG cbBuffer, PSZ pBuffer)
{
    auto it = g_strings.find(hstr);
    if (!core() || it == g_strings.end() || !pBuffer || cbBuffer == 0)
        return 0;
    size_t n = std::min<size_t>(it->second.size(), cbBuffer - 1);
    std::memcpy(pBuffer, it->second.data(), n);
    pBuffer[n] = '\0';
    return static_cast<ULONG>(n);
}

BOOL DrgVerifyRMF(PDRAGITEM pditem, PCSZ pszMech, PCSZ pszFmt)
{
    if (!core() || !pditem)
        return FALSE;
    auto it = g_strings.find(pditem->hstrRMF);
    if (it == g_strings.end())
        return FALSE;
    for (const Pair& p : parseRMF(it->second)) {
        if ((!pszMech || p.mechanism == pszMech) && (!pszFmt || p.format == pszFmt))
            return TRUE;
    }
    return FALSE;
}

HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, PDRAGIMAGE pdimg, ULONG cdimg, LONG vkTerminate, PVOID)
{
    DragBlock* block = blockOf(pdinfo);
    if (!block || !findWindow(hwndSource) || g_dragging)
        return 0;
    ++block->users;
    g_dragging = true;
    pdinfo->hwndSource = hwndSource;
    HPOINTER before = WinQueryPointer(HWND_DESKTOP);
    HWND captureBefore = WinQueryCapture(HWND_DESKTOP);
    DragTrack track;
    track.info = pdinfo;
    track.canDrop = pdimg && cdimg > 0 && (pdimg->fl & DRG_ICON) && pdimg->hImage
                        ? pdimg->hImage
                        : WinQuerySysPointer(HWND_DESKTOP, SPTR_FILE, FALSE);
    track.cannotDrop = WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE);
    // Every mouse message comes to the loop through the source window.
    WinSetCapture(HWND_DESKTOP, hwndSource);
    POINTL pt;
    WinQueryPointerPos(HWND_DESKTOP, &pt);
    track.moveTo(pt);
    HWND accepted = runDragLoop(track, vkTerminate);
    WinSetCapture(HWND_DESKTOP, WinIsWindow(0, captureBefore) ? captureBefore : 0);
    WinSetPointer(HWND_DESKTOP, before);
    g_dragging = false;
    DrgFreeDraginfo(pdinfo);
    return accepted;
}
