#include "ui/res/resources.h"

#include "ui/framework/dialog.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>
#include <future>
#include <map>
#include <utility>

namespace {

QString IconPath(int id) {
    return QString(":/res/icons/icon%1.svg").arg(id);
}

QString ImagePath(int index) {
    return QString(":/res/icons/image%1.svg").arg(index);
}

// A picture drawn as Qt's SVG icon engine draws a pixmap of that size: the picture's own size
// fitted into it, on a transparent image.
QImage Render(const QString& path, int side) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QSize size = renderer.defaultSize();
    if (!size.isNull()) size.scale(QSize(side, side), Qt::KeepAspectRatio);
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

using Key = std::pair<QString, int>;  // picture, side in pixels
using Images = std::map<Key, QImage>;

// The pictures drawn beforehand on a thread of their own; taken once each.
std::future<Images>& Prepared() {
    static std::future<Images> prepared;
    return prepared;
}
Images& Taken() {
    static Images taken;
    return taken;
}

QImage Take(const QString& path, int side) {
    if (Prepared().valid()) Taken().merge(Prepared().get());
    if (auto it = Taken().find({path, side}); it != Taken().end()) {
        QImage image = std::move(it->second);
        Taken().erase(it);
        return image;
    }
    return Render(path, side);
}

}  // namespace

void PrepareMainImages() {
    if (Prepared().valid()) return;
    Prepared() = std::async(std::launch::async, [] {
        Images images;
        for (int i = 0; i < 3; ++i)
            for (int side : {16, 32}) images[{ImagePath(i), side}] = Render(ImagePath(i), side);
        for (int id : {139, 152}) images[{IconPath(id), 32}] = Render(IconPath(id), 32);
        return images;
    });
}

QIcon LoadIcon(int id) {
    return QIcon(IconPath(id));
}

QPixmap IconPixmap(int id, int side) {
    // On a dense screen the icon engine draws the picture larger, for the screen's ratio.
    if (qApp->devicePixelRatio() > 1.0) return LoadIcon(id).pixmap(side, side);
    return QPixmap::fromImage(Take(IconPath(id), side));
}

void RegisterIcons() {
    SetIconPixmapSource(IconPixmap);
}

CImageList LoadImageList(int id) {
    CImageList list;
    if (id != 138) return list;
    // Drawn once into bitmaps, at the list's size and twice it for dense screens, so rows never
    // go back to the vector pictures when they paint.
    for (int i = 0; i < 3; ++i) {
        QIcon bitmap;
        for (int side : {16, 32}) bitmap.addPixmap(QPixmap::fromImage(Take(ImagePath(i), side)));
        list.Add(bitmap);
    }
    return list;
}
