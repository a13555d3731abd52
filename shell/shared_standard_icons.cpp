#include "shell/shared_standard_icons.h"

#include "controls/application_style.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QMessageBox>
#include <QProxyStyle>

#include <map>

namespace {
// The application's style, but each standard icon made once for each icon theme.
class SharedIconStyle : public QProxyStyle {
public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                     const QWidget *widget) const override {
    if (option) {
      return QProxyStyle::standardIcon(which, option, widget);
    }
    if (QIcon::themeName() != theme_) {
      icons_.clear();
      theme_ = QIcon::themeName();
    }
    auto found = icons_.find(which);

    if (found == icons_.end()) {
      found = icons_.emplace(which, QProxyStyle::standardIcon(which, nullptr, widget)).first;
    }
    return found->second;
  }

private:
  mutable QString theme_;
  mutable std::map<StandardPixmap, QIcon> icons_;
};
} // namespace

void UseSharedStandardIcons(QMessageBox &box) {
  // The box draws its icon in its own style, and the button box gives each button its icon
  // in the button box's; each button still draws itself in the application's.
  auto &shared = ApplicationStyle<SharedIconStyle>();
  box.setStyle(&shared);
  if (auto *buttons = box.findChild<QDialogButtonBox *>()) {
    buttons->setStyle(&shared);
  }
}
