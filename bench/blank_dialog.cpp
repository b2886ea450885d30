// The reference of the start-up: a blank Qt dialog of the given size in pixels, with the
// program's caption, and nothing else: plain Qt, none of the program's libraries or defaults.
//   bench_blank_dialog WIDTH HEIGHT
#include <QApplication>
#include <QDialog>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Tirelune");
    if (argc > 2) dialog.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    dialog.show();
    return app.exec();
}
