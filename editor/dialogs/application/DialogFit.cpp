/*
 * Grows dialogs built from fixed-geometry forms so that each control's text fits its current font.
 * Dialog_TextRoom measures the width and height a control's text needs, and Dialog_FitControls
 * compares that with each child. Controls inside layouts get larger minimum sizes. Controls placed
 * by hand instead produce one common factor, and all hand-placed geometry and the dialog itself
 * are scaled by it. The factor is multiplied into a dynamic property of the dialog, which
 * Dialog_FitScale reads back, and a registered event tells the dialog once anything grew.
 */
#include "dialogs/application/DialogFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextDocument>
#include <QVariant>
#include <cmath>
#include <cstring>

namespace {

// The dialog property holding the product of every factor applied so far; each later fit
// multiplies into it.
constexpr const char* kScaleProperty = "zarvFitScale";

// Boxes whose children the form placed by hand (no layout, nothing that arranges them itself).
bool placesByHand(const QWidget* w) {
    if (!w || w->layout()) return false;
    const char* name = w->metaObject()->className();
    // Class names are compared exactly, so QFrame subclasses such as QLabel do not count as boxes,
    // while any dialog does.
    return qobject_cast<const QDialog*>(w) || !std::strcmp(name, "QWidget") ||
           !std::strcmp(name, "QGroupBox") || !std::strcmp(name, "QFrame");
}

} // namespace

QSize Dialog_TextRoom(const QWidget* control) {
    QString text;
    int extra = 0;
    const QStyle* style = control->style();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        text = button->text();
        // An icon adds its width and a 4-pixel gap only when a text sits beside it.
        if (!button->icon().isNull() && !text.isEmpty()) extra += button->iconSize().width() + 4;
        if (qobject_cast<const QCheckBox*>(control))
            extra += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
        else if (qobject_cast<const QRadioButton*>(control))
            extra += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control) +
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
        else
            extra += 6; // the frame and a little air
    } else if (auto* label = qobject_cast<const QLabel*>(control)) {
        // Word-wrapped, picture and rich-text labels have no single-line width to measure, so they
        // get no room.
        if (label->wordWrap() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text())) return {};
        text = label->text();
        extra = 2 * label->frameWidth() + 2 * qMax(label->margin(), 0);
    } else if (auto* group = qobject_cast<const QGroupBox*>(control);
               group && placesByHand(group->parentWidget())) {
        // A layout sizes its boxes by their titles itself.
        text = group->title();
        extra = 16; // the frame's corner before the title and as much after it
        if (group->isCheckable())
            extra += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
    }
    if (text.isEmpty()) return {};
    // A single ampersand marks a mnemonic and draws no glyph, but a doubled one draws one
    // ampersand. The pair is therefore kept as one character before the single ones are dropped
    // from the measure.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    const QFontMetrics metrics = control->fontMetrics();
    return {metrics.horizontalAdvance(text) + extra, metrics.height()};
}

void Dialog_FitControls(QDialog* dialog) {
    qreal factor = 1;
    bool laidOutGrew = false;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (w->isWindow()) continue;
        // A hand-placed box with a layout of its own (a button box) needs what its layout needs.
        if (w->layout() && placesByHand(w->parentWidget())) {
            const QSize need = w->layout()->minimumSize();
            // The ratio on each axis is taken and the larger wins; a size of 0 counts as 1 so the
            // division holds.
            factor = qMax(factor, qMax(qreal(need.width()) / qMax(w->width(), 1),
                                       qreal(need.height()) / qMax(w->height(), 1)));
        }
        const QSize room = Dialog_TextRoom(w);
        // Controls whose text fits on both axes, or that have no measurable text, change neither
        // the factor nor any limits.
        if (room.isEmpty() || (w->width() >= room.width() && w->height() >= room.height())) continue;
        if (placesByHand(w->parentWidget())) {
            // Example: a hand-placed label 60 wide whose text needs 75 gives a factor of 1.25,
            // unless another control needs more.
            factor = qMax(factor, qMax(qreal(room.width()) / qMax(w->width(), 1),
                                       qreal(room.height()) / qMax(w->height(), 1)));
        } else if (w->parentWidget() && w->parentWidget()->layout()) {
            w->setMinimumSize(w->minimumSize().expandedTo(room));
            // The maximum grows too, so it never ends below the new minimum.
            w->setMaximumSize(w->maximumSize().expandedTo(room));
            laidOutGrew = true;
        }
    }
    QSize size = dialog->size();
    if (factor > 1) {
        auto scaled = [factor](const QRect& r) {
            // With factor 1.25, a rectangle at (10,20) sized 60x14 becomes (13,25) sized 75x18.
            // Positions round to the nearest pixel and sizes round up.
            return QRect(std::lround(r.x() * factor), std::lround(r.y() * factor),
                         std::ceil(r.width() * factor), std::ceil(r.height() * factor));
        };
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (!w->isWindow() && placesByHand(w->parentWidget()) && w->parentWidget() != nullptr) {
                // Hand-placed controls keep no size limits of their own: the form's rectangle is the size.
                w->setMinimumSize(0, 0);
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                w->setGeometry(scaled(w->geometry()));
            }
        size = QSize(std::ceil(size.width() * factor), std::ceil(size.height() * factor));
        // Multiplied into the earlier scale, so the property holds the total across repeated fits.
        dialog->setProperty(kScaleProperty, Dialog_FitScale(dialog) * factor);
    }
    if (QLayout* layout = dialog->layout()) {
        if (laidOutGrew) {
            // The layout is invalidated and activated so that its minimum size below reflects the
            // new control minimums.
            layout->invalidate();
            layout->activate();
        }
        // A fixed size made for shorter texts (a group's title) is no less than the layout needs.
        size = size.expandedTo(layout->minimumSize());
    }
    // When nothing changed size there is no resize and no fitted event.
    if (size == dialog->size()) return;
    // Equal minimum and maximum mean the size was fixed, and a resize would be clamped to the old
    // bounds, so the fixed size is set anew.
    if (dialog->minimumSize() == dialog->maximumSize())
        dialog->setFixedSize(size);
    else
        dialog->resize(size);
    QEvent fitted(Dialog_FittedEvent());
    QCoreApplication::sendEvent(dialog, &fitted);
}

QEvent::Type Dialog_FittedEvent() {
    // Registered once, on the first call; every later call returns the same type.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

qreal Dialog_FitScale(const QWidget* dialog) {
    const QVariant scale = dialog->property(kScaleProperty);
    // A dialog that was never scaled has no property and reads as 1.
    return scale.isValid() ? scale.toReal() : 1.0;
}
