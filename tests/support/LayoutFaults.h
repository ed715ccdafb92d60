// What a user would see wrong in a window laid out by hand: a control sticking out of the window
// or out of the box that holds it, a control lying over another one beside it, a button, one-line
// label or group title narrower than its text.
#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <cstring>

namespace layoutfaults {

// The pixels two neighbours may share.
constexpr int kTouching = 3;

// The controls a user reads or clicks.
inline bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QGroupBox*>(w);
}

// Boxes whose children a form placed by hand: nothing arranges them, so they may overlap.
inline bool placesByHand(const QWidget* w) {
    if (!w || w->layout()) return false;
    const char* name = w->metaObject()->className();
    return w->isWindow() || !std::strcmp(name, "QWidget") || !std::strcmp(name, "QGroupBox") ||
           !std::strcmp(name, "QFrame");
}

inline QString describe(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text().left(30);
    if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QLatin1String(w->metaObject()->className()), text, w->objectName());
}

inline QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The room the text of a button, one-line label or group title takes, with the check box's or
// radio button's indicator and the title's margins; nothing for other controls.
inline QSize textNeed(const QWidget* w) {
    QString text;
    int extra = 0;
    const QStyle* style = w->style();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        text = button->text();
        if (!button->icon().isNull() && !text.isEmpty()) extra += button->iconSize().width() + 4;
        if (qobject_cast<const QCheckBox*>(w))
            extra += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<const QRadioButton*>(w))
            extra += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        else
            extra += 4; // the frame
    } else if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text())) return {};
        text = label->text();
        extra = 2 * label->frameWidth() + 2 * qMax(label->margin(), 0);
    } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        text = group->title();
        extra = 16; // the frame's corner before the title and as much after it
        if (group->isCheckable())
            extra += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    }
    if (text.isEmpty()) return {};
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    const QFontMetrics metrics = w->fontMetrics();
    return {metrics.horizontalAdvance(text) + extra, metrics.height()};
}

// The faults of what shows now.
inline QStringList shownFaults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isControl(w) || w->isWindow() || w->window() != window) continue;
        // Inside every ancestor up to the window (a scroll area's viewport clips on purpose).
        bool scrolled = false;
        for (QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
            if (up->inherits("QAbstractScrollArea") ||
                up->objectName() == QLatin1String("qt_scrollarea_viewport"))
                scrolled = true;
        if (scrolled || qobject_cast<QComboBox*>(w->parentWidget())) continue;
        QRect rect(QPoint(), w->size());
        for (QWidget* at = w; at != window; at = at->parentWidget()) {
            rect.translate(at->pos());
            if (!QRect(QPoint(), at->parentWidget()->size()).contains(rect)) {
                faults << describe(w) + QStringLiteral(" sticks out of %1 (%2 in %3x%4)")
                                            .arg(QLatin1String(at->parentWidget()->metaObject()->className()),
                                                 rectText(rect))
                                            .arg(at->parentWidget()->width())
                                            .arg(at->parentWidget()->height());
                break;
            }
        }
        const QSize need = textNeed(w);
        if (w->width() < need.width() || w->height() < need.height())
            faults << describe(w) + QStringLiteral(" is %1x%2, its text needs %3x%4")
                                        .arg(w->width())
                                        .arg(w->height())
                                        .arg(need.width())
                                        .arg(need.height());
    }
    // Hand-placed neighbours, each pair once: the later one would hide part of the earlier one. Edges
    // that share a few pixels are no fault: forms let neighbours touch, and grown forms round.
    QList<QWidget*> parents = window->findChildren<QWidget*>();
    parents << window;
    for (QWidget* parent : std::as_const(parents)) {
        if (!parent->isVisible() || !placesByHand(parent) || parent->window() != window) continue;
        QList<QWidget*> shown;
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && !w->isWindow()) shown << w;
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (const QRect common = shown[i]->geometry() & shown[j]->geometry();
                    common.width() > kTouching && common.height() > kTouching)
                    faults << describe(shown[i]) +
                                  QStringLiteral(" (%1) and ").arg(rectText(shown[i]->geometry())) +
                                  describe(shown[j]) +
                                  QStringLiteral(" (%1) overlap").arg(rectText(shown[j]->geometry()));
    }
    return faults;
}

// Every page of every tab and stack in turn, the stacks around a nested one turned to the page
// that holds it; each stack is left on the page it showed.
inline QStringList everyPageFaults(QWidget* window) {
    QStringList faults = shownFaults(window);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int shown = stack->currentIndex();
        for (QWidget* at = stack; at != window; at = at->parentWidget())
            if (auto* outer = qobject_cast<QStackedWidget*>(at->parentWidget())) outer->setCurrentWidget(at);
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& fault : shownFaults(window))
                if (!faults.contains(fault)) faults << fault;
        }
        stack->setCurrentIndex(shown);
    }
    return faults;
}

} // namespace layoutfaults
