// The page's title follows the program's state: "Curvana" while it runs, "Curvana — encerrado" after "Sair".
(function () {
  const update = () => {
    document.title = document.body.classList.contains("ended")
      ? "Curvana \u2014 encerrado"
      : "Curvana";
  };
  new MutationObserver(update).observe(document.body, {
    attributes: true,
    attributeFilter: ["class"],
  });
})();
