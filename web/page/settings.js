// The page settings: "config.json" beside the page (service address, Basic
// credential, store and privacy pages), copied to /config/solitaire.json
// before the game starts. Without one the game runs offline. The file's
// contents are never printed.
if (typeof window === 'object') {
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('solitaire-settings');
    fetch('config.json', { cache: 'no-cache' }).then(function (reply) {
      return reply.ok ? reply.text() : null;
    }).catch(function () {
      return null;
    }).then(function (text) {
      if (text !== null) {
        FS.mkdirTree('/config');
        FS.writeFile('/config/solitaire.json', text);
      }
      removeRunDependency('solitaire-settings');
    });
  });
}
