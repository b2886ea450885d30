#include "support/ui_support.h"

#include <QPixmap>

bool SaveScreenshot(QWidget& widget, const std::string& path) {
    widget.ensurePolished();
    return widget.grab().save(QString::fromStdString(path), "PNG");
}
