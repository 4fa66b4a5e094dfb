/*
 * Builds the whole About box in its constructor as three columns: icon, text lines and OK button.
 * The widgets and layouts end up owned by the dialog through Qt's parent links, so nothing is
 * deleted by hand.
 */
#include "ui/about_dlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tevra_version.h"
#include "ui/command_ids.h"
#include "ui/tool_icons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QCoreApplication::translate("CAboutDlg", "バージョン情報"));

    auto* icon = new QLabel(this);
    icon->setPixmap(tevra::ui::AppIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    auto* address = new QLabel(
        QStringLiteral("Tevra %1  ").arg(QStringLiteral(TEVRA_VERSION)) + tevra::ui::WebAddress(),
        this);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* authors = new QLabel(QStringLiteral("Copyright (C) ") +
                                   QCoreApplication::translate("Tevra", tevra::ui::kAuthors),
                               this);
    auto* lines = new QVBoxLayout;
    lines->addWidget(address);
    lines->addWidget(authors);
    // The stretch takes up spare height below the text, keeping both lines level with the top of
    // the icon.
    lines->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* button = new QVBoxLayout;
    button->addWidget(ok);
    button->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    // The gap is measured in characters, so it grows with the dialog's font.
    layout->addSpacing(fontMetrics().averageCharWidth() * 2);
    layout->addLayout(lines, 1);
    layout->addLayout(button);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
