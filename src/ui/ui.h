#pragma once

// The toolkit layer the screens are built with.
#include "ui/buttons.h"
#include "ui/elements.h"
#include "ui/fields.h"
#include "ui/menus.h"
#include "ui/overlay.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"
#include "ui/widget.h"
#include "ui/window.h"
