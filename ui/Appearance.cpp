/*
 * Supplies the fonts and colours of the windows and sets them up for the application. The font
 * functions share pixelFont(), which asks family() for an installed face; family() remembers what
 * lookUpFamily() found.
 */
#include "Appearance.h"

#include <map>

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace tavolix {

namespace {
// Same widths as the designed faces, so the texts fit the designed sizes.
const QString Substitute = QStringLiteral("Liberation Sans");

// Sized in pixels, not points, so the text keeps its size in the fixed layout whatever the
// screen's resolution.
QFont pixelFont(const QString& designed, int pixels, bool bold)
{
    QFont font(Appearance::family(designed));
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
}  // namespace

QString Appearance::family(const QString& designed)
{
    // Every widget asks; the font database's answer does not change while
    // the program runs, and each question costs a look through all faces.
    static std::map<QString, QString> chosen;
    const auto known = chosen.find(designed);
    if (known != chosen.end()) {
        return known->second;
    }
    // A fallback is stored under the designed name too, so a missing face is also searched for
    // just once.
    return chosen.emplace(designed, lookUpFamily(designed)).first->second;
}

// Tries the designed face, then the substitute, then the system's general font, so there is an
// answer even when neither is installed.
QString Appearance::lookUpFamily(const QString& designed)
{
    if (QFontDatabase::hasFamily(designed)) {
        return designed;
    }
    if (QFontDatabase::hasFamily(Substitute)) {
        return Substitute;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont Appearance::windowFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11, false);
}

QFont Appearance::boldFont()
{
    return pixelFont(QStringLiteral("MS Sans Serif"), 11, true);
}

QFont Appearance::boardFont()
{
    return pixelFont(QStringLiteral("Arial"), 16, true);
}

QColor Appearance::colour(TableColour c)
{
    switch (c) {
    case TableColour::Red:
        return Red;
    case TableColour::Black:
        return Black;
    case TableColour::Lime:
        return Lime;
    case TableColour::Green:
        return Green;
    case TableColour::WindowText:
        // No fixed colour: taken from the application's palette at each call.
        break;
    }
    return QGuiApplication::palette().color(QPalette::WindowText);
}

void Appearance::applyTo(QApplication& app)
{
    // Null when the style cannot be created; the current style then stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    // Must follow setStyle(), because the palette comes from the style now in force.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(windowFont());
    app.setApplicationName(QStringLiteral("Tavolix"));
}

}  // namespace tavolix
