#pragma once
// The controls paint through the framework's widget context.

#include "platform/framework/WidgetDc.h"
