// Icons and the image strip of the list views, by resource number.
#pragma once

#include <QIcon>

#include "framework/controls.h"

// Icons 137 (the program), 139, 143, 152 and 153.
QIcon LoadIcon(int id);
// Bitmap 138: the three 16 x 16 images of the list views (disc, card, hand).
CImageList LoadImageList(int id);
