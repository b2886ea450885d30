// Icons and the image strip of the list views, by resource number.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "ui/framework/controls.h"

// Icons 137 (the program), 139, 143, 152 and 153.
QIcon LoadIcon(int id);
// Icon id as a pixmap of side x side pixels, as LoadIcon(id).pixmap(side, side) gives it.
QPixmap IconPixmap(int id, int side);
// Makes IconPixmap the dialog layer's source of icons: the program and the window tests call it.
void RegisterIcons();
// Starts drawing the main window's pictures (the image strip, icons 139 and 152) on a thread of
// their own; LoadImageList and IconPixmap take them from there.
void PrepareMainImages();
// Bitmap 138: the three 16 x 16 images of the list views (disc, card, hand).
CImageList LoadImageList(int id);
