// The on-screen keypad: each button sends the program the codes of the key it stands for.
//
// Shown where the primary pointer is coarse (a phone or tablet), and on any device by the
// "Teclado" control, whose choice is remembered. The buttons never take the keyboard focus, so
// keys typed on a real keyboard keep reaching the program beside it.

(function () {
  const STORE = "curvana.teclado"; // "1" shown, "0" hidden; unset: as the pointer suggests
  const pad = document.getElementById("keypad");
  const toggle = document.getElementById("keytoggle");
  const coarse = window.matchMedia("(pointer: coarse)");

  let choice = null;
  try {
    choice = localStorage.getItem(STORE);
  } catch (e) {
    // Storage can be refused (privacy settings); the control then lasts as long as the page.
  }

  function shown() {
    return choice === "1" || (choice !== "0" && coarse.matches);
  }

  function apply(e) {
    const on = shown();
    document.documentElement.dataset.keypad = on ? "on" : "off";
    toggle.setAttribute("aria-pressed", String(on));
    // The stage changed size: the picture is fitted to it again (as the page loads it is yet to
    // be placed).
    if (e !== "loading") window.dispatchEvent(new Event("resize"));
  }

  toggle.addEventListener("click", (e) => {
    e.currentTarget.blur(); // keys go to the program, not to a focused button
    choice = shown() ? "0" : "1";
    try {
      localStorage.setItem(STORE, choice);
    } catch (err) {
      // See above: not remembered, still applied.
    }
    apply();
  });
  coarse.addEventListener("change", apply);

  function send(button) {
    if (!curvanaPage.running) return;
    const codes = button.dataset.codes.split(" ").map(Number);
    if (curvanaBridge.stroke(codes)) curvanaPage.wakeUp();
  }

  // A click is what a tap, a mouse click and a screen reader's activation have in common.
  pad.addEventListener("click", (e) => {
    const button = e.target.closest("button");
    if (button) send(button);
  });
  // No focus for the buttons (the keyboard's Enter would press them again), and no menu, text
  // selection or callout on a long press.
  pad.addEventListener("mousedown", (e) => e.preventDefault());
  pad.addEventListener("contextmenu", (e) => e.preventDefault());

  // The press shows from the touch until a little after the release, so even a quick tap is seen.
  pad.addEventListener("pointerdown", (e) => {
    const button = e.target.closest("button");
    if (button) button.classList.add("pressed");
  });
  for (const type of ["pointerup", "pointercancel", "pointerleave"]) {
    pad.addEventListener(
      type,
      (e) => {
        const button = e.target.closest("button");
        if (button) setTimeout(() => button.classList.remove("pressed"), 100);
      },
      true,
    );
  }

  apply("loading");
})();
