// The ENG and RUS boxes: each writes its caption set and clears the other box. The
// other box's handler then runs nested, finds its box unchecked and writes nothing.

#include "mainwindow/captions.h"
#include "mainwindow/unit1.h"

namespace {
void WriteCaptions(TForm1 &form, std::span<const CaptionWrite> writes) {
  for (const CaptionWrite &write : writes) {
    const QString text = QString::fromUtf8(write.text);
    switch (write.target) {
    case CaptionTarget::Label1: form.Label1->SetCaption(text); break;
    case CaptionTarget::Label2: form.Label2->SetCaption(text); break;
    case CaptionTarget::Label3: form.Label3->SetCaption(text); break;
    case CaptionTarget::Label5: form.Label5->SetCaption(text); break;
    case CaptionTarget::Label6: form.Label6->SetCaption(text); break;
    case CaptionTarget::Label7: form.Label7->SetCaption(text); break;
    case CaptionTarget::Label8: form.Label8->SetCaption(text); break;
    case CaptionTarget::Label10: form.Label10->SetCaption(text); break;
    case CaptionTarget::Label11: form.Label11->SetCaption(text); break;
    case CaptionTarget::WindowCaption: form.SetCaption(text); break;
    }
  }
}
} // namespace

// Whether it wrote the set.
bool TForm1::SwitchLanguage(const TCheckBox &own, TCheckBox &other, const CaptionSet &set) {
  if (!own.Checked()) {
    return false;
  }
  captionLanguage_ = set.language;
  WriteCaptions(*this, set.beforeOtherBoxCleared);
  other.SetChecked(false);
  WriteCaptions(*this, set.afterOtherBoxCleared);
  return true;
}

void TForm1::CheckBox1Click(QObject *) {
  if (SwitchLanguage(*CheckBox1, *CheckBox2, ApplyEnglishCaptions)) {
    AnnounceCaption();
  }
}

void TForm1::CheckBox2Click(QObject *) {
  if (SwitchLanguage(*CheckBox2, *CheckBox1, ApplyRussianCaptions)) {
    AnnounceCaption();
  }
}
