/*
 * Lays out the introduction page as one row: a meter picture beside a column of word-wrapped
 * labels, with stretches around them. Each label carries a role property naming its kind, such as
 * title, subtitle or note; the plain description labels get an empty role.
 */
#include "ui/home_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/meter_illustration.h"

namespace ardvane {

namespace {

// Creates a word-wrapped label and stores the role as the label's dynamic property named role.
QLabel* Text(const QString& text, const char* role, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setProperty("role", QString::fromLatin1(role));
  return label;
}

}  // namespace

HomePage::HomePage(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(80, 60, 80, 60);
  row->setSpacing(60);
  // The stretches at both ends of the row keep the picture and the text column together in the
  // middle of the page.
  row->addStretch();
  row->addWidget(new MeterIllustration(this), 0, Qt::AlignVCenter);

  auto* text = new QVBoxLayout;
  text->setSpacing(14);
  // The stretches above and below the labels centre them vertically.
  text->addStretch();
  text->addWidget(Text(QStringLiteral("Ardvane"), "title", this));
  // ARDVANE_VERSION has to expand to a string literal, because it is joined to the text by
  // adjacent-literal concatenation inside QStringLiteral.
  text->addWidget(Text(QStringLiteral("STS prepayment meter simulator, version " ARDVANE_VERSION),
                       "subtitle", this));
  text->addWidget(
      Text(QStringLiteral("Simulates all meter types for algorithms EA07 and EA11"), "", this));
  text->addWidget(Text(QStringLiteral("Electricity, water, gas and time meters, counted in units "
                                      "or in currency, with tokens entered on the keypad, in the "
                                      "token box or over the serial link."),
                       "", this));
  text->addSpacing(20);
  text->addWidget(Text(QStringLiteral("This software is provided as is, without warranty of any "
                                      "kind, express or implied."),
                       "note", this));
  text->addWidget(Text(QStringLiteral("The MISTY1 block cipher (EA11) was designed by Mitsuru "
                                      "Matsui of Mitsubishi Electric; our thanks for making it "
                                      "freely available."),
                       "note", this));
  text->addStretch();
  // The text column is added with stretch factor 1, so the row gives it a share of the spare
  // width.
  row->addLayout(text, 1);
  row->addStretch();
}

}  // namespace ardvane
