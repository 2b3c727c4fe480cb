// Text from input methods: the committed text of a composition reaches the program as the keys of its characters.
//
// An input method composes only into an editable element, so the page has a hidden, empty text
// field for it (inputmode "none": no on-screen keyboard on touch screens). Keys the key handler
// takes never reach it; what does reach it is text the keys did not give: a composition's
// committed text, or an input method's text without one. Each of its characters becomes the codes
// its key gives. While a composition is open nothing is typed.
var curvanaIme = (function () {
  const sink = document.createElement("textarea");
  sink.id = "ime";
  sink.tabIndex = -1;
  sink.setAttribute("aria-hidden", "true");
  sink.setAttribute("inputmode", "none");
  sink.setAttribute("autocomplete", "off");
  sink.setAttribute("autocapitalize", "off");
  sink.spellcheck = false;
  sink.style.cssText =
    "position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;" +
    "padding:0;margin:0;resize:none;overflow:hidden;pointer-events:none";
  document.body.appendChild(sink);
  let composing = false;

  function type(text) {
    if (!curvanaPage.running || !text) return;
    for (const ch of text) curvanaBridge.character(ch);
    curvanaPage.wakeUp();
  }

  sink.addEventListener("compositionstart", () => (composing = true));
  sink.addEventListener("compositionend", (e) => {
    composing = false;
    type(e.data);
    sink.value = "";
  });
  sink.addEventListener("beforeinput", (e) => {
    if (e.inputType !== "insertText" || e.isComposing || composing) return;
    e.preventDefault();
    type(e.data);
  });
  sink.addEventListener("input", () => {
    if (!composing) sink.value = "";
  });

  // The field takes the focus only once an input method shows itself: a key it handles arrives
  // as "Process" (key code 229) with the page itself focused. Until then the focus stays on the
  // page, where the screen's mirror for assistive technology expects it; controls of the page
  // keep the focus they take. (Called by web/keyboard.js in its turn.)
  function key(e) {
    if (!curvanaPage.running || (e.key !== "Process" && e.keyCode !== 229)) return;
    const active = document.activeElement;
    if (!active || active === document.body || active.id === "screen")
      sink.focus({ preventScroll: true });
  }
  return { key };
})();
