#pragma once

#include "platform/Form.h"
#include "ui_TForm2.h"

#include <QImage>
#include <optional>

// The canister screen: where a search ends when the waste goes into a
// specific canister. Each opening reads the picture of the canister that
// CodeBidon names from its file in the current directory and shows it below
// the caption until the screen closes.
class TForm2 : public platform::Form {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormActivate() override;
    void FormClose() override;

    // Reads one canister picture and shows it; a file that cannot be read
    // raises the loader's error and shows nothing.
    void DrawBidonPicture(const QString& fileName);

    // The picture file of a canister code, or nothing for a value that is
    // not one of the eleven codes (compared exactly, letter case included).
    static std::optional<QString> PictureFileFor(const QString& code);

    // How assistive technology names the canister of a picture file, for
    // instance "Bidon Ag : ions de l'argent"; empty for any other file.
    static QString SpokenCanister(const QString& fileName);

    // The top-left corner of the picture in the client area, for a display
    // of the given width and a layout scaled by the given ratio.
    static QPoint PicturePlace(int screenWidth, double layoutRatio);
    // That place, raised where a picture of this height would reach under
    // the buttons of a screen laid out smaller than the design.
    QPoint ClearOfButtons(QPoint place, int pictureHeight) const;

    // The file of the picture shown during this visit, if any.
    QString shownPicture() const { return m_pictureFile; }
    // That picture as drawn; null when none is shown.
    QImage shownImage() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BitBtn1Click();
    void BitBtn3Click();
    QImage ReadPicture(const QString& fileName);

    Ui::TForm2 ui;
    QImage m_picture;
    QString m_pictureFile;
    QPoint m_picturePlace;
};

extern TForm2* Form2;
