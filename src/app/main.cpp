#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle("Veltrane");
  w.resize(925, 624);
  w.show();
  return app.exec();
}
