// Whether a program without the X server's cookie gets in: scripts/fuzz.sh runs it against each
// target's server, which must turn it away (the page targets paste through that server's clipboard).
#include <X11/Xlib.h>
#include <cstdio>

int main()
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::puts ("refused");
        return 0;
    }

    XCloseDisplay (display);
    std::puts ("connected");
    return 0;
}
