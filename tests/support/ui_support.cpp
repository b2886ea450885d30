/*
 * Renders a widget to a PNG file, and checks a built dialog against its template: controls and
 * widgets are paired by index, and each rectangle is converted from dialog units to pixels,
 * adjusted for icons, combo boxes and up-downs, then compared with the widget's geometry.
 */
#include "support/ui_support.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QPixmap>

bool SaveScreenshot(QWidget& widget, const std::string& path) {
    widget.ensurePolished();
    // PNG whatever the path's extension; false when the file cannot be written.
    return widget.grab().save(QString::fromStdString(path), "PNG");
}

void ExpectControlsAtTemplatePlaces(const CDialog& dialog) {
    const DialogTemplate& templ = dialog.Template();
    const QList<QWidget*>& built = dialog.TemplateControls();
    // The loop indexes both lists with i, so a mismatch stops here; ASSERT leaves only this
    // function, and the calling test goes on.
    ASSERT_EQ(built.size(), static_cast<qsizetype>(templ.controls.size())) << templ.id;
    for (std::size_t i = 0; i < templ.controls.size(); ++i) {
        const ControlTemplate& c = templ.controls[i];
        const QWidget* w = built[static_cast<qsizetype>(i)];
        SCOPED_TRACE(::testing::Message() << "template " << templ.id << ", control " << i << " (id " << c.id
                                          << ", \"" << (c.text ? c.text : "") << "\")");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), dialog.ClientArea());
        QRect expected(DluToPixelsX(c.rect.x), DluToPixelsY(c.rect.y), DluToPixelsX(c.rect.w),
                       DluToPixelsY(c.rect.h));
        if (c.kind == Ctl::Icon) {
            const int side = (c.style & Style::Sunken) ? 36 : 32;
            expected.setSize(QSize(side, side));
        } else if (c.kind == Ctl::ComboBox) {
            expected.setHeight(w->sizeHint().height());
        }
        // An up-down inside its buddy's right end, the buddy narrowed to make room.
        const bool inside = (c.style & Style::BuddyInt) && (c.style & Style::AlignRight);
        const ControlTemplate* next = i + 1 < templ.controls.size() ? &templ.controls[i + 1] : nullptr;
        if (next && next->kind == Ctl::UpDown && (next->style & Style::BuddyInt) &&
            (next->style & Style::AlignRight))
            expected.setWidth(expected.width() - DluToPixelsX(next->rect.w) + 2);
        if (c.kind == Ctl::UpDown && inside) {
            // The buddy is the control just before, so such an up-down must not come first in a
            // template.
            const ControlTemplate& buddy = templ.controls[i - 1];
            // Buddy at x 10, 50 pixels wide, up-down 12 wide: right is 59, the up-down covers
            // 48..59 and the narrowed buddy 10..49, a 2-pixel overlap.
            const int right = DluToPixelsX(buddy.rect.x) + DluToPixelsX(buddy.rect.w) - 1;
            expected = QRect(right - expected.width() + 1, DluToPixelsY(buddy.rect.y), expected.width(),
                             DluToPixelsY(buddy.rect.h));
        }
        EXPECT_EQ(w->geometry(), expected);
    }
}
