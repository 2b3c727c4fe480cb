// The page's one keyboard listener: every key press goes to the page's handlers in the order below, whatever the order of the page's scripts.
(function () {
  // In this order: the keys as the program routes them (web/glue.js: the program's, full screen,
  // the controls' access keys, the browser's); then audio may start, from the user's gesture
  // (web/sound.js); and an input method showing itself takes its field (web/ime.js).
  const HANDLERS = [() => curvanaPage.key, () => curvanaSound.key, () => curvanaIme.key];
  window.addEventListener(
    "keydown",
    (e) => {
      for (const handler of HANDLERS) handler()(e);
    },
    true,
  );
})();
