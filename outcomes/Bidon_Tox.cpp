#include "outcomes/Bidon_Tox.h"

#include "search/Canisters.h"
#include "search/CodeBidon.h"
#include "search/QuitProgram.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "platform/WorkerThread.h"
#include "bitmap/BitmapLoader.h"
#include "platform/LayoutUnits.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <memory>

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
    if (const search::Canister* canister = search::CanisterOf(code))
        return canister->pictureFile.toString();
    return std::nullopt;
}

QString TForm2::SpokenCanister(const QString& fileName)
{
    for (const search::Canister& canister : search::kCanisters) {
        if (fileName == canister.pictureFile)
            return QStringLiteral("Bidon %1 : %2").arg(canister.code, canister.contents);
    }
    return {};
}

QPoint TForm2::PicturePlace(int screenWidth, double layoutRatio)
{
    // The three display widths the screen was designed for have places of
    // their own, any other width the 1024 place. Each scales with the layout,
    // so that the picture keeps its place below the caption on a screen laid
    // out for another density.
    QPoint design(345, 125);
    if (screenWidth == 800)
        design = {270, 98};
    else if (screenWidth == 640)
        design = {215, 78};
    return {platform::ScaleLength(design.x(), layoutRatio), platform::ScaleLength(design.y(), layoutRatio)};
}

QPoint TForm2::ClearOfButtons(QPoint place, int pictureHeight) const
{
    // On a smaller layout the buttons come nearer while the picture keeps its
    // size: it rises until it ends above them, but not into the caption. One
    // too tall for the room between them stays where it is, as at the
    // design's density, where the buttons stand in front of it.
    if (layoutRatio() >= 1.0)
        return place;
    const int highest = std::min(ui.BitBtn1->y(), ui.BitBtn3->y()) - pictureHeight;
    if (highest < ui.MagicLabel1->geometry().bottom() + 1)
        return place;
    return {place.x(), std::min(place.y(), highest)};
}

void TForm2::FormActivate()
{
    if (const std::optional<QString> fileName = PictureFileFor(CodeBidon))
        DrawBidonPicture(*fileName);
}

QImage TForm2::ReadPicture(const QString& fileName)
{
    // A picture on a slow or stalled share is read on a worker thread. The
    // screen has nothing left to reset, so when the reading is slow it
    // paints its caption and buttons meanwhile.
    QTimer slowRead;
    slowRead.setSingleShot(true);
    connect(&slowRead, &QTimer::timeout, this, [this] { setUpdatesEnabled(true); });
    slowRead.start(platform::kBusyPointerDelay);

    auto picture = std::make_shared<QImage>();
    platform::RunOnWorkerThread(
        [picture, fileName, folder = platform::StartFolder()](platform::WorkProgress& progress) {
            *picture = platform::LoadBitmapFile(fileName, folder, &progress);
        },
        QString::fromUtf8(platform::kStreamReadError));
    return std::move(*picture);
}

void TForm2::DrawBidonPicture(const QString& fileName)
{
    QImage picture = ReadPicture(fileName);
    m_picturePlace = ClearOfButtons(PicturePlace(platform::ScreenWidth(), layoutRatio()), picture.height());
    m_picture = std::move(picture);
    m_pictureFile = fileName;
    // Screen readers learn which canister the picture shows; an empty file
    // shows none.
    setAccessibleDescription(m_picture.isNull() ? QString() : SpokenCanister(fileName));
    update(QRect(m_picturePlace, m_picture.size()));
}

void TForm2::FormClose()
{
    CodeBidon.clear();
    // Nothing of the picture outlives the visit: the next one reads the file
    // again.
    m_picture = QImage();
    m_pictureFile.clear();
    setAccessibleDescription(QString());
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
