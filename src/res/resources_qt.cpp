/*
 * Loads icons and the three list images from Qt resources; ids other than 138 give an empty list.
 */
#include "res/resources.h"

#include <QString>

QIcon LoadIcon(int id) { return QIcon(QString(":/res/icons/icon%1.svg").arg(id)); }

CImageList LoadImageList(int id) {
    CImageList list;
    if (id == 138)
        for (int i = 0; i < 3; ++i) list.Add(QIcon(QString(":/res/icons/image%1.svg").arg(i)));
    return list;
}
