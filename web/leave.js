// Leaving or reloading the page while the program holds equations asks first: they live only in memory.
//
// The browser asks only while some equation is stored: not with none, nor after "Sair" (the
// closing screen says the session's equations are gone). The count is the program's own, read
// when the page is left; it includes a new equation from the moment "Novo" opens its editor, so
// leaving while one is typed asks too (the typing would be lost), and a cancelled one no longer
// counts.
window.addEventListener("beforeunload", (e) => {
  if (!curvanaPage.running || curvanaBridge.equationsStored() === 0) return;
  if (window.curvanaShare && curvanaShare.replacing) return; // a new link's set: share.js asked
  e.preventDefault();
  e.returnValue = ""; // older browsers ask only when a text is set
});
