#ifndef ARDVANE_UI_LATIN1_H_
#define ARDVANE_UI_LATIN1_H_

#include <QString>
#include <string>

namespace ardvane {

// The core's texts are narrow, one byte per character; the window shows them as Latin-1.
inline QString ToQt(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace ardvane

#endif  // ARDVANE_UI_LATIN1_H_
