#include "outcomes/Bidon_Tox.h"

#include "app/CodeBidon.h"
#include "app/QuitProgram.h"
#include "platform/Application.h"
#include "platform/BitmapLoader.h"
#include "platform/LayoutUnits.h"

#include <QPainter>
#include <QPaintEvent>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : Form(parent)
{
    ui.setupUi(this);
    finishLayout();
    onClick(ui.BitBtn1, &TForm2::BitBtn1Click);
    onClick(ui.BitBtn3, &TForm2::BitBtn3Click);
}

std::optional<QString> TForm2::PictureFileFor(const QString& code)
{
    static const QLatin1StringView codes[] = {
        QLatin1StringView("Ag"), QLatin1StringView("I2"), QLatin1StringView("Hg"), QLatin1StringView("Ba"),
        QLatin1StringView("Fl"), QLatin1StringView("CN"), QLatin1StringView("As"), QLatin1StringView("Ox"),
        QLatin1StringView("Me"), QLatin1StringView("ED"), QLatin1StringView("ab"),
    };
    for (const QLatin1StringView known : codes) {
        if (code == known)
            return QStringLiteral("Bidon_%1.BMP").arg(known);
    }
    return std::nullopt;
}

QPoint TForm2::PicturePlace(int screenWidth, double layoutRatio)
{
    // The three display widths the screen was designed for keep their own
    // places as they are; any other width gets the 1024 place scaled with
    // the layout, so that the picture lies below the caption there too.
    switch (screenWidth) {
    case 1024:
        return {345, 125};
    case 800:
        return {270, 98};
    case 640:
        return {215, 78};
    default:
        return {platform::ScaleLength(345, layoutRatio), platform::ScaleLength(125, layoutRatio)};
    }
}

void TForm2::FormActivate()
{
    if (const std::optional<QString> fileName = PictureFileFor(CodeBidon))
        DrawBidonPicture(*fileName);
}

void TForm2::DrawBidonPicture(const QString& fileName)
{
    QImage picture = platform::LoadBitmapFile(fileName);
    m_picturePlace = PicturePlace(platform::ScreenWidth(), layoutRatio());
    m_picture = std::move(picture);
    m_pictureFile = fileName;
    update(QRect(m_picturePlace, m_picture.size()));
}

void TForm2::FormClose()
{
    CodeBidon.clear();
    // Nothing of the picture outlives the visit: the next one reads the file
    // again.
    m_picture = QImage();
    m_pictureFile.clear();
}

void TForm2::paintEvent(QPaintEvent* event)
{
    if (m_picture.isNull())
        return;
    const QRect area = QRect(m_picturePlace, m_picture.size()).intersected(event->rect());
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(area.topLeft(), m_picture, area.translated(-m_picturePlace));
}

// AUTRE RECHERCHE
void TForm2::BitBtn1Click()
{
    CodeBidon.clear();
    Close();
}

// QUITTER LE PROGRAMME
void TForm2::BitBtn3Click()
{
    Close();
    QuitProgram();
}
