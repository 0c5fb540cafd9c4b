#pragma once
// The poster: a sheet of any size over as many pages of paper as it needs,
// each at true size. Lay it out (posterlayout.h), then draw its pages on a
// paged device (posterpages.h):
//
//   const PosterLayout layout = LayOutPoster(request, paper, orientation);
//   // set the device's page to layout.paperMm in layout.orientation
//   QPainter painter(&device);
//   DrawPoster(device, painter, layout, style, PosterThinnest::DeviceDot);

#include "output/poster/posterlayout.h"
#include "output/poster/posterpages.h"
