#pragma once

#include <functional>

#include "ScreenshotTour.h"

// The carrier window with downloads running, one done and some failed: "carrier.png" (the
// Status tab) and "carrier-fail.png" (the Fail tab).
void ShootCarrier(const TScreenshotContext& context, std::function<void()> next);
