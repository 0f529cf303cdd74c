#pragma once
// Pictures made for the tests by an independent tool (Debian's python3-pil), in every format the
// pictures must read. GTEST_SKIP when the tool is missing is left to the caller.

#include "TestEnv.h"

#include <string>

namespace htmltest {

// Writes into folder:
//   red_clear.png 20 x 10: left half opaque red, right half fully transparent
//   halves.png    20 x 10: left half red, right half blue
//   blue.jpg      16 x 8 blue          green.bmp 12 x 6 green, bottom row black
//   yellow.ico    16 x 16 yellow       magenta.tif 8 x 4 magenta (TIFF)
//   anim.gif      10 x 10, 3 frames, delays 10/20/30 (1/100 s), frame 2 placed at (5, 4)
//   tick.gif      10 x 10, 3 frames of 10 each     still.gif 6 x 6, one frame
inline bool MakeTestImages(const std::string& folder)
{
    const std::string script = R"PY(
import sys
from PIL import Image
d = sys.argv[1] + '/'
im = Image.new('RGBA', (20, 10), (0, 0, 0, 0))
for x in range(10):
    for y in range(10):
        im.putpixel((x, y), (255, 0, 0, 255))
im.save(d + 'red_clear.png')
im = Image.new('RGB', (20, 10), (0, 0, 255))
for x in range(10):
    for y in range(10):
        im.putpixel((x, y), (255, 0, 0))
im.save(d + 'halves.png')
Image.new('RGB', (16, 8), (0, 0, 255)).save(d + 'blue.jpg', quality=95)
im = Image.new('RGB', (12, 6), (0, 255, 0))
for x in range(12):
    im.putpixel((x, 5), (0, 0, 0))
im.save(d + 'green.bmp')
Image.new('RGBA', (16, 16), (255, 255, 0, 255)).save(d + 'yellow.ico', sizes=[(16, 16)])
Image.new('RGB', (8, 4), (255, 0, 255)).save(d + 'magenta.tif')
def frames(blocks):
    out = []
    for c, pos in blocks:
        im = Image.new('RGB', (10, 10), (255, 0, 0))
        if pos:
            for x in range(pos[0], pos[0] + 3):
                for y in range(pos[1], pos[1] + 3):
                    im.putpixel((x, y), c)
        out.append(im)
    return out
f = frames([((255, 0, 0), None), ((0, 255, 0), (5, 4)), ((0, 0, 255), (2, 6))])
f[0].save(d + 'anim.gif', save_all=True, append_images=f[1:], duration=[100, 200, 300], loop=0)
f = frames([((255, 0, 0), None), ((0, 255, 0), (1, 1)), ((0, 0, 255), (6, 6))])
f[0].save(d + 'tick.gif', save_all=True, append_images=f[1:], duration=[100, 100, 100], loop=0)
Image.new('RGB', (6, 6), (0, 255, 0)).save(d + 'still.gif')
)PY";
    testenv::writeFile(folder + "/make.py", script);
    return testenv::runCommand("/usr/bin/python3 '" + folder + "/make.py' '" + folder + "' >/dev/null 2>&1")
        == 0;
}

// The pictures above, made once per test program in a folder that lives as long as it does;
// empty when they could not be made.
inline const std::string& TestImageFolder()
{
    static testenv::TempDir dir;
    static const bool made = MakeTestImages(dir.path());
    static const std::string none;
    return made ? dir.path() : none;
}

} // namespace htmltest
