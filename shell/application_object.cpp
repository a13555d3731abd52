#include "shell/application_object.h"

#include "resources/main_icon.h"
#include "shell/application_title.h"
#include "shell/report_error.h"
#include "shell/x11_session.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {
TApplication *TheApplication = nullptr;
} // namespace

TApplication::TApplication(const char *programPath)
    : ProgramArguments(programPath), QApplication(argc, argv) {
  TheApplication = this;
  title_ =
      DeriveApplicationTitle(QDir::toNativeSeparators(applicationFilePath()), QDir::separator());
  // The icon's pixels are 0xAARRGGBB words, and Format_ARGB32 is a format of words in
  // the machine's own byte order: the same picture on a big-endian processor.
  setWindowIcon(
      QIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(main_icon::kPixels),
                                      main_icon::kSize, main_icon::kSize, QImage::Format_ARGB32))));
  // Lets desktops (Wayland ones above all) match the window to its menu entry.
  setDesktopFileName(QStringLiteral("io.github.chargetime.Charge"));
  caretRest_ = std::make_unique<CaretRest>();
}

TApplication::~TApplication() {
  mainForm_.reset();
  caretRest_.reset();
  TheApplication = nullptr;
}

TApplication *TApplication::Instance() { return TheApplication; }

QString TApplication::Title() { return TheApplication ? TheApplication->title_ : QString(); }

void TApplication::SetMainForm(std::unique_ptr<QWidget> form) {
  mainForm_ = std::move(form);
  mainForm_->setWindowTitle(title_);
  KeepEmptyTitleEmpty(*mainForm_);
}

void TApplication::DestroyMainForm() { mainForm_.reset(); }

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &) {
    ReportEscapedError();
  }
  return true;
}
