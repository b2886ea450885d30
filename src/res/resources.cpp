#include "res/resources.h"

#include <QPixmap>
#include <QString>

QIcon LoadIcon(int id) {
    return QIcon(QString(":/res/icons/icon%1.svg").arg(id));
}

CImageList LoadImageList(int id) {
    CImageList list;
    if (id != 138) return list;
    // Drawn once into bitmaps, at the list's size and twice it for dense screens, so rows never
    // go back to the vector pictures when they paint.
    for (int i = 0; i < 3; ++i) {
        QIcon picture(QString(":/res/icons/image%1.svg").arg(i));
        QIcon bitmap;
        for (int side : {16, 32}) bitmap.addPixmap(picture.pixmap(QSize(side, side), 1.0));
        list.Add(bitmap);
    }
    return list;
}
