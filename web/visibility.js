// Tells the pace of delay whether the page can be seen: hidden (a background tab, minimised, covered) or frozen by the browser.
(function () {
  let ready = false, frozen = false;
  function tell() {
    if (ready) _curvana_page_hidden(frozen || document.visibilityState === "hidden" ? 1 : 0);
  }
  document.addEventListener("visibilitychange", tell);
  document.addEventListener("freeze", () => {
    frozen = true;
    tell();
  });
  document.addEventListener("resume", () => {
    frozen = false;
    tell();
  });
  const initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (initialized) initialized();
    ready = true;
    tell();  // a page opened in a background tab starts hidden
  };
})();
