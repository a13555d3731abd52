#include "app/application.h"
#include "mainwindow/fonts.h"
#include "mainwindow/unit1.h"

int main(int, char **argv) {
  RunApplication(argv[0], [] {
    RegisterFontSubstitutes();
    Form1 = nullptr;
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    return form;
  });
}
