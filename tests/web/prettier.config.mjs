// The formatter of the page's JavaScript and of the browser tests (make format; make lint-web
// checks it), run from the top of the tree with this file named.
export default {
  printWidth: 100,
};
