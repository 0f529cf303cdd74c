#pragma once
// Every ribbon drawing routine at work on a small picture each: what the ribbon demo program
// shows and the gallery test saves, so that the two show the same drawings.

#include "platform/canvas/Canvas.h"

#include <functional>
#include <string>
#include <vector>

struct TRibbonSample {
    std::string Label;
    int Width = 0;
    int Height = 0;
    // Paints on a white canvas of Width x Height.
    std::function<void(plat::TCanvas&)> Paint;
};

// The primitives (gradients, outlines, glyphs, images, backgrounds, text).
std::vector<TRibbonSample> RibbonPrimitiveSamples();
// The two-half faces and the button faces in every row position.
std::vector<TRibbonSample> RibbonFaceSamples();
