// Tells the pace of delay whether the page can be seen: hidden (a background tab, minimised, covered) or frozen by the browser.
var curvanaVisibility = (function () {
  let ready = false,
    frozen = false;
  function tell() {
    if (ready) curvanaBridge.pageHidden(frozen || document.visibilityState === "hidden");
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
  return {
    programReady() {
      ready = true;
      tell(); // a page opened in a background tab starts hidden
    },
  };
})();
