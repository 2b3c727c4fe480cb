// Sets of equations by link: the link's set entered at start, a changed link asking before it replaces the stored set, "Compartilhar" and "Salvar equações".
//
// The link's fragment is "#eq=" and the texts, percent-encoded, separated by ";" (README, "A set
// of equations"). The program itself reads it (src/platform/web/stored_web.cpp): it checks
// every text and types the whole set as a student would, or refuses it with a message naming the
// text and the character, and then types nothing. A new set in an open page starts the page
// afresh with it, asking first when equations are stored, as leaving the page does (leave.js).

var curvanaShare = (function () {
  const share = { replacing: false }; // the page reloads for a new link's set: no second question
  let shownHref = location.href; // the link of what the page shows
  let noteTimer = 0;

  function $(id) {
    return document.getElementById(id);
  }

  // What the sharing controls have to say: announced always (#share-said, read and not seen);
  // with `visible`, also shown in #share-note among the controls. The note is part of the
  // controls' box, so the page is fitted again around it, and again when it goes: the
  // controls never cover the picture.
  function say(text, visible, seconds) {
    $("share-said").textContent = text;
    const shown = $("share-note");
    shown.textContent = visible ? text : "";
    curvanaFit.apply();
    clearTimeout(noteTimer);
    noteTimer = setTimeout(
      () => {
        $("share-said").textContent = "";
        if (shown.textContent === "") return;
        shown.textContent = "";
        curvanaFit.apply();
      },
      (seconds || 6) * 1000,
    );
  }

  // A done action shows on its button for a moment, at the button's width: nothing moves.
  function flash(button, label) {
    if (!button.dataset.label) button.dataset.label = button.textContent;
    button.style.minWidth = button.offsetWidth + "px";
    button.textContent = label;
    clearTimeout(button.flashTimer);
    button.flashTimer = setTimeout(() => {
      button.textContent = button.dataset.label;
      button.style.minWidth = "";
    }, 3000);
  }

  // The program's verdict on a fragment: null (no set), "" (a set it can type) or a refusal.
  function verdict(hash, enter) {
    return curvanaBridge.linkEquations(hash, enter);
  }

  function refused(message) {
    say("Link não aberto: " + message + ". Nenhuma equação foi digitada.", true, 30);
  }

  // Before the program's first key: the link's set waits to be typed.
  share.programReady = function () {
    const message = verdict(location.hash, true);
    // Before the program runs: the page fits the controls with the note when it opens.
    if (message) refused(message);
  };

  window.addEventListener("hashchange", () => {
    if (location.href === shownHref) return;
    const message = verdict(location.hash, false);
    if (message === null) {
      shownHref = location.href; // not a set: an ordinary fragment, nothing to do
      return;
    }
    if (message) {
      history.replaceState(null, "", shownHref);
      refused(message);
      return;
    }
    const holds = curvanaPage.running && curvanaBridge.equationsStored() > 0;
    if (
      holds &&
      !confirm("Trocar as equações desta página pelas do novo link? As atuais " + "se perdem.")
    ) {
      history.replaceState(null, "", shownHref); // the address shows what the page holds
      return;
    }
    share.replacing = true;
    location.reload();
  });

  // The link of the stored set, or why there is none to give.
  function storedLink() {
    if (!curvanaPage.running) return { why: "O Curvana foi encerrado: não há equações." };
    const editor = $("a11y-editor-box");
    if (editor && !editor.hidden)
      return { why: "Termine a equação no editor (Enter ou Esc) antes de compartilhar." };
    if (curvanaBridge.equationsStored() === 0) return { why: "Nenhuma equação para compartilhar." };
    const base = location.href.split("#")[0];
    return { link: base + "#" + curvanaBridge.storedFragment() };
  }

  // Where the clipboard is refused, the link stands selected in a field to copy by hand.
  function offerByHand(link) {
    const field = $("share-link");
    field.value = link;
    field.hidden = false;
    curvanaFit.apply();
    field.focus();
    field.select();
    say("Copie o link selecionado (Ctrl+C).", true, 15);
  }

  function onShare(e) {
    const button = e.currentTarget;
    // By click or by key, the keys go back to the program, as after the page's other buttons
    // (unless the link has to be copied by hand from its field).
    button.blur();
    const { link, why } = storedLink();
    if (!link) {
      say(why, true);
      return;
    }
    const copied = () => {
      const n = curvanaBridge.equationsStored();
      flash(button, "Copiado ✓");
      say(n === 1 ? "Link da equação copiado." : `Link das ${n} equações copiado.`, false);
    };
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      offerByHand(link);
      return;
    }
    navigator.clipboard.writeText(link).then(copied, () => offerByHand(link));
  }

  // The set as a text file, one equation a line, for a teacher to keep (curvana --equacoes).
  function onSave(e) {
    e.currentTarget.blur(); // by click or by key, the keys go back to the program
    const { link, why } = storedLink();
    if (!link) {
      say(why, true);
      return;
    }
    const text = curvanaBridge.storedLines();
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([text], { type: "text/plain;charset=utf-8" }));
    a.download = "curvana-equacoes.txt";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    flash(e.currentTarget, "Salvo ✓");
    say("Equações salvas em curvana-equacoes.txt, uma por linha.", false);
  }

  // The page's script stands at the end of its body, so the elements are there already.
  $("share").addEventListener("click", onShare);
  $("save").addEventListener("click", onSave);
  const field = $("share-link");
  field.addEventListener("keydown", (e) => {
    if (e.key === "Escape") field.blur();
  });
  field.addEventListener("blur", () => {
    field.hidden = true;
    curvanaFit.apply();
  });
  return share;
})();
