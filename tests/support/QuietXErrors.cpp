#include "QuietXErrors.h"

#include <X11/Xlib.h>

namespace velloran::test
{
namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void installQuietXErrorHandler()
{
    XSetErrorHandler (ignoreXError);
}
} // namespace velloran::test
