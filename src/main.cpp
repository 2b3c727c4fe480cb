// main: start-up, the main screen and the menu loop.
#include <cstdio>
#include <cstdlib>

#include "FUNCTION.h"
#include "platform/library/console.h"
#include "platform/library/graphics.h"

int main() {
  int16_t gdriver, gmode, errorcode;
  int16_t Lin = 1, Sair = 0, Tecla;

  gdriver = DETECT;
  initgraph(&gdriver, &gmode, "");
  errorcode = graphresult();
  if (errorcode != 0) {
    clrscr();
    std::printf("Erro (%s) ao inicializar o sistema.\n", grapherrormsg(errorcode));
    std::printf("Pressione qualquer tecla para finalizar o sistema.");
    getch();
    std::exit(1);
  }
  setbkcolor(0);
  cleardevice();

  do {
    // Row 0 and column 0 belong to the black background; a curve of the plot screen may have
    // left pixels there, and the light grey pass below starts at (1, 1).
    setfillstyle(1, 0);
    bar(0, 0, getmaxx(), 0);
    bar(0, 0, 0, getmaxy());

    setfillstyle(1, 7);
    bar(1, 1, 640, 480);
    setcolor(15);
    line(1, 1, 1, 480);
    line(2, 2, 2, 479);
    line(1, 1, 640, 1);
    line(2, 2, 639, 2);
    setcolor(0);
    line(640, 1, 640, 480);
    line(1, 480, 640, 480);
    setcolor(8);
    line(639, 2, 639, 479);
    line(2, 479, 639, 479);

    setfillstyle(1, 9);
    bar(4, 4, 636, 21);
    setcolor(0);
    outtextxy(8, 8, "Curvana");
    setcolor(15);
    outtextxy(9, 9, "Curvana");
    line(3, 22, 637, 22);

    for (int16_t i = 1; i <= 8; ++i) caixa(MENU[i].x1, MENU[i].y1, MENU[i].x2, MENU[i].y2);

    limpa(static_cast<int16_t>(2 * Sair));
    if (Sair == 1) tela();
    Sair = 0;

    while (Sair == 0) {
      setcolor(1);
      for (int16_t i = 1; i <= 8; ++i) outtextxy(MENU[i].x, MENU[i].y, MENU[i].rotulo);
      setcolor(4);
      outtextxy(MENU[Lin].x, MENU[Lin].y, MENU[Lin].rotulo);

      Tecla = getch();
      // Codes are compared as delivered: an arrow is 0 and then its scan code, so the capital
      // letters with those codes ("P", "M", "H", "K") move the highlight too.
      if (Tecla == 80 || Tecla == 77) Lin = static_cast<int16_t>(Lin == 8 ? 1 : Lin + 1);
      if (Tecla == 72 || Tecla == 75) Lin = static_cast<int16_t>(Lin == 1 ? 8 : Lin - 1);
      if (Tecla == 13) {
        switch (Lin) {
          case 1:
            edit(1);
            break;
          case 2:
            edit(0);
            break;
          case 3:
            apaga();
            break;
          case 4:
            move(-1);
            break;
          case 5:
            move(1);
            break;
          case 6:
            limpa(1);
            break;
          case 7:
            Sair = grafico();
            break;
          case 8:
            Sair = 2;
            break;
        }
      }
    }
  } while (Sair != 2);

  closegraph();
  return 0;
}
