// The status picture beside the message line: a deer on a hill under the
// sky of the hour (the sun climbs from the left in the morning, stands high
// at noon and sets on the right), the evening and night skies, three frames
// of a running deer while a transfer is busy, and the blank picture shown
// for documents outside the document root.
#include <algorithm>
#include <cmath>
#include <string>

#include "Colours.h"
#include "Icons.h"
#include "Motifs.h"

using namespace ink;

namespace {

struct Sky {
    Colour top, horizon, ground, sun, deer;
};

constexpr Colour kStar = 0xFFFFE0;
constexpr Colour kMoon = 0xF8F0B0;

void standingDeer(Picture& p, int x, int y, Colour c)
{
    p.art(x, y,
          {"X.X......", ".XX......", "XXX......", "..XXXXXX.", "..XXXXXXX", "..X.X.X.X",
           "..X.X.X.X"},
          "X", {c});
}

// The field in front, with the deer standing in it below the sun's path.
void field(Picture& p, const Sky& sky)
{
    const double w = p.designWidth(), h = p.designHeight();
    p.polygon({{0, h * 0.7}, {w * 0.35, h * 0.67}, {w * 0.7, h * 0.71}, {w, h * 0.68}, {w, h},
               {0, h}},
              sky.ground);
    standingDeer(p, p.width() / 2 - 4, p.height() - 8, sky.deer);
}

void skyBands(Picture& p, const Sky& sky)
{
    // The upper half in the top colour, then the horizon colour.
    const double w = p.designWidth(), h = p.designHeight();
    p.fill(0, 0, w, h, sky.horizon);
    p.fill(0, 0, w, h * 0.42, sky.top);
}

// The sun's height is a half sine from sunrise at 5 to sunset at 19; at 4
// it is still below the horizon and only its glow shows.
void hourScene(Picture& p, int hour)
{
    const double elevation = std::sin(M_PI * (hour - 5) / 14.0);
    Sky sky;
    if (hour == 4)
        sky = {0x283870, 0xE08060, 0x1E4A26, 0xFF9040, 0x201008};
    else if (hour >= 18)
        sky = {0x5A4C9C, 0xF07848, 0x2E5E2A, 0xF05828, 0x302010};
    else if (elevation < 0.45)
        sky = {0x5C88D0, 0xF8B070, 0x3A8A36, 0xFFA030, 0x4A2A10};
    else if (elevation < 0.8)
        sky = {0x6AA8EC, 0xB8DCF8, 0x44A040, 0xFFD840, 0x5A3414};
    else
        sky = {0x4C98F4, 0xA8D4FF, 0x48AC44, 0xFFF060, 0x5A3414};
    skyBands(p, sky);
    const double w = p.designWidth(), h = p.designHeight();
    const double horizon = h * 0.7, top = h * 0.2;
    const double x = w * (0.1 + 0.8 * (hour - 4) / 15.0);
    const double y = horizon - elevation * (horizon - top);
    p.disc(x, y, h * 0.15, sky.sun);
    field(p, sky);
}

void nightScene(Picture& p, bool late)
{
    const double w = p.designWidth(), h = p.designHeight();
    if (!late) {
        // The evening: the last light low in the west, the evening star.
        const Sky sky = {0x202860, 0x6A4A88, 0x1A3A24, 0, 0x100804};
        skyBands(p, sky);
        p.set(p.snap(w * 0.78), p.snap(h * 0.2), kStar);
        field(p, sky);
        return;
    }
    const Sky sky = {0x0C1230, 0x141E44, 0x0E2216, 0, 0x000000};
    skyBands(p, sky);
    // A crescent: the moon's disc with a disc of sky over it.
    p.disc(w * 0.76, h * 0.26, h * 0.17, kMoon);
    p.disc(w * 0.76 + h * 0.09, h * 0.26 - h * 0.04, h * 0.15, sky.top);
    for (const Point& s : {Point{0.12, 0.14}, Point{0.3, 0.3}, Point{0.46, 0.1}, Point{0.6, 0.4},
                           Point{0.2, 0.5}, Point{0.9, 0.55}})
        p.set(p.snap(w * s.x), p.snap(h * s.y), kStar);
    field(p, sky);
}

// A deer running: legs stretched, gathered and passing, the body rising
// and falling; the stones of the ground slip back with each frame.
void busyFrame(Picture& p, int frame)
{
    constexpr Colour kDeer = 0x6A3C14;
    static const char* const kBody[] = {"..X.X.............", "...XX.............",
                                        "..XXX.............", "XXXXX.............",
                                        "...XXX............", "....XXXXXXXXXXX...",
                                        "....XXXXXXXXXXXXX.", "....XXXXXXXXXXX.X."};
    static const char* const kLegs[3][4] = {
        {"...XX.........XX..", "..XX...........XX.", ".XX.............XX", "XX................"},
        {".....XX....XXX....", "......XX..XX......", ".......XXXX.......", "........XX........"},
        {"....XX.......XX...", "....X.X......X.X..", "...X...X....X...X.", "..X.....X..X.....X"}};
    const int x = (p.width() - 18) / 2, y = (p.height() - 13) / 2 + (frame == 1 ? 1 : 0);
    for (int row = 0; row < 8; ++row)
        p.art(x, y + row, {kBody[row]}, "X", {kDeer});
    for (int row = 0; row < 4; ++row)
        p.art(x, y + 8 + row, {kLegs[frame][row]}, "X", {kDeer});
    const int ground = (p.height() - 13) / 2 + 13;
    for (int i = 0; i < p.width(); ++i)
        if ((i + 6 - frame * 2) % 6 == 0)
            p.set(i, ground, kDarkGrey);
}

void drawNight(Picture& p) { nightScene(p, true); }

void drawEvening(Picture& p) { nightScene(p, false); }

template <int Hour>
void drawHour(Picture& p)
{
    hourScene(p, Hour);
}

template <int Frame>
void drawBusy(Picture& p)
{
    busyFrame(p, Frame);
}

void drawBlank(Picture&) {}

template <int... Hours>
void addHours(std::vector<Icon>& icons, std::integer_sequence<int, Hours...>)
{
    // The file names live as long as the program.
    static const std::string names[] = {("deer_" + std::to_string(Hours + 4) + ".gif")...};
    const Icon hours[] = {{names[Hours].c_str(), 30, 22, 26, 18, drawHour<Hours + 4>}...};
    icons.insert(icons.end(), std::begin(hours), std::end(hours));
}

} // namespace

void addStatusIcons(std::vector<Icon>& icons)
{
    icons.push_back({"deer_s.gif", 30, 22, 26, 18, drawNight});
    icons.push_back({"deer_0.gif", 30, 22, 26, 18, drawEvening});
    addHours(icons, std::make_integer_sequence<int, 16>());
    icons.push_back({"deer_p0.gif", 30, 22, 26, 18, drawBusy<0>});
    icons.push_back({"deer_p1.gif", 30, 22, 26, 18, drawBusy<1>});
    icons.push_back({"deer_p2.gif", 30, 22, 26, 18, drawBusy<2>});
    icons.push_back({"white.gif", 30, 22, 26, 18, drawBlank});
}
