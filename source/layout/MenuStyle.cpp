/*
 * Hands out the one process-wide MenuStyle, built with its defaults on the first call.
 */
#include "layout/MenuStyle.h"

MenuStyle& getMenuStyle()
{
    static MenuStyle style;
    // A reference, so a caller's changes reach every later caller.
    return style;
}
