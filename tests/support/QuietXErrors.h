#pragma once

namespace velloran::test
{
/** A bare virtual display has no window manager: showing a window raises BadAtom, which
    Xlib's default handler turns into an exit. Installs a handler that ignores X errors. */
void installQuietXErrorHandler();
} // namespace velloran::test
